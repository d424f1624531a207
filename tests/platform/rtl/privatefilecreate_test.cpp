// A private file is made where it is named, never where a symbolic link
// planted under that name leads: in a folder others may write, the link
// would have the owner's program empty and take over a file of the owner's
// own, or make one wherever the link's maker chose.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/privatefilecreate.h"
#include "support/temp_dir.h"

namespace {

// The bytes and permissions of a file, read by the C++ library; "missing"
// when there is none.
std::string Described(const std::string& name) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0) return "missing";
    std::ifstream in(name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::ostringstream out;
    out << std::oct << (st.st_mode & 0777) << " " << bytes.str();
    return out.str();
}

TEST(FileCreatePrivate, ANameThatIsASymbolicLinkIsRefusedAndWhereItLeadsIsLeftAlone) {
    const struct {
        const char* what;
        bool targetExists;
    } cases[] = {{"a link to a file of the owner's", true}, {"a link to no file yet", false}};
    for (const auto& c : cases) {
        TempDir dir;
        const std::string target = dir.file("letters.txt");
        if (c.targetExists) {
            std::ofstream(target) << "the shop's letters";
            ::chmod(target.c_str(), 0644);
        }
        const std::string before = Described(target);
        ASSERT_EQ(::symlink(target.c_str(), dir.file("database.mdb.lock").c_str()), 0);
        const mode_t umaskBefore = ::umask(0);
        const Integer handle = FileCreatePrivate(dir.file("database.mdb.lock"));
        ::umask(umaskBefore);
        if (handle >= 0) FileClose(handle);
        EXPECT_LT(handle, 0) << c.what;
        EXPECT_EQ(Described(target), before) << c.what;
    }
}

}  // namespace
