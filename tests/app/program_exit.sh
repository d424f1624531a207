#!/bin/sh
# The program as a clerk ends it, on the X server that DISPLAY names: started
# from a copy of its runnable folder, logged in as the administrator
# (0001, chosen already, and an empty password), closed with Alt+F4, the question whether to quit
# answered 确定 and the offer of a second backup 取消. It must end by itself
# with exit status 0. Screenshots of each step go to the build tree.
#   program_exit.sh <program folder> <screenshot folder>
set -eu
program_folder=$1
shots=$2
name=program_exit
. "$(dirname "$0")/program_steps.sh"

start_program
log_in
close_main_window
echo "program_exit: the program ended with status 0"
