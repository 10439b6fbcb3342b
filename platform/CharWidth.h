#pragma once
// Which characters take a full cell in East Asian text: they are the ones that stand upright in
// vertical writing.

namespace plat {

// True for wide and full-width characters (kana, ideographs, Hangul, full-width forms, CJK
// punctuation, wide symbols).
bool IsWideCharacter(char32_t ch);

}  // namespace plat
