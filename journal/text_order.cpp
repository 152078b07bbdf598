#include "text_order.h"

#include <algorithm>

namespace qv {

namespace {

// UTF-16 units compare like their code points except that the surrogates
// (U+D800 to U+DFFF, which encode code points from U+10000 on) must order
// after the units U+E000 to U+FFFF: move the surrogates above them.
inline char16_t code_point_rank(char16_t u) {
  if (u >= 0xE000) return static_cast<char16_t>(u - 0x800);
  if (u >= 0xD800) return static_cast<char16_t>(u + 0x2000);
  return u;
}

}  // namespace

int compare_code_points(QStringView a, QStringView b) {
  const qsizetype n = std::min(a.size(), b.size());
  const char16_t* pa = a.utf16();
  const char16_t* pb = b.utf16();
  for (qsizetype i = 0; i < n; ++i) {
    if (pa[i] == pb[i]) continue;
    return code_point_rank(pa[i]) < code_point_rank(pb[i]) ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace qv
