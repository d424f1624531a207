// Identifiers as the class library compares and validates them: class,
// component, property and enumeration names (ASCII letters, digits and "_",
// not starting with a digit; case ignored for ASCII letters).
#pragma once

#include <string>
#include <string_view>

bool SameIdentifier(std::string_view a, std::string_view b);
// The identifier with its ASCII letters in upper case: equal for exactly the
// names SameIdentifier finds the same, so names can be kept by it.
std::string IdentifierKey(std::string_view identifier);
bool IsIdentifier(std::string_view text);
