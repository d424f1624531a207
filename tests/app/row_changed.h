// What the clerk reads when a write on a row picked from a list finds it
// changed or deleted since the list was read.
#pragma once

inline constexpr char kRowChangedText[] =
    "该条记录已被修改或删除（可能是在另一个窗口中），本次操作没有执行！请重新查询后再操作。";
