// The one order of text cells in the data layer: the ANSI code page's byte
// order (pinyin order for the common hanzi) with ASCII letters folded. A
// dataset sorts its records in memory by it, and every connection knows it
// as the collation kTextOrderCollation, so a statement sorting by it lists
// rows as the in-memory sort does.
#pragma once

#include <string>
#include <string_view>

// The ANSI form of UTF-8 text whose bytes compare in that order.
std::string TextOrderKey(std::string_view utf8);
// The order of two UTF-8 texts' keys (-1, 0 or 1), without making them: the
// collation compares so many times per row that the keys' making would
// outweigh the sort.
int CompareInTextOrder(std::string_view a, std::string_view b);

// The collation's name in SQL: "ORDER BY 品牌 COLLATE ANSI_NOCASE".
inline constexpr char kTextOrderCollation[] = "ANSI_NOCASE";
