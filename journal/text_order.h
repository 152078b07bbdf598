// Texts ordered by Unicode code point, the order in which the journal's lists and tables sort texts.
#pragma once

#include <QStringView>

namespace qv {

// Negative, zero or positive as `a` orders before, with or after `b`: the
// first differing character decides by its code point, and a text that is the
// beginning of the other orders first. No locale collation and no case
// folding, so every capital letter orders before every small letter. Unlike a
// plain comparison of UTF-16 units, characters outside the basic plane
// order after every character of it.
int compare_code_points(QStringView a, QStringView b);

inline bool code_point_less(QStringView a, QStringView b) { return compare_code_points(a, b) < 0; }

}  // namespace qv
