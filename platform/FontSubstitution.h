#pragma once
// The font names the program's texts and stored files use come from another desktop; this
// table maps each to families a Linux desktop has (the set-up installs IPA Gothic,
// WenQuanYi Micro Hei and DejaVu), so text keeps its script coverage and rough metrics.

#include <functional>
#include <string>
#include <vector>

namespace plat {

// Families to try for `name`, best first; empty when the name is not in the table. Names
// compare without regard to ASCII case.
const std::vector<std::string>& FontCandidates(const std::string& name);

// Every name the table knows, for registering them with a toolkit's own substitution.
std::vector<std::string> SubstitutedFontNames();

// The installed family to draw `name` with: the name itself when it is installed, else the
// first installed candidate, else the first installed general fallback; `name` unchanged when
// nothing at all is known about the installed families. A family counts as installed by any
// of its names, so the answer does not depend on the language the desktop lists families in:
// a listed name comes back as listed, another name of an installed family as asked.
std::string ResolveFontFamily(const std::string& name);

// The installed font families (UTF-8), as the toolkit layer reports them: each by one name,
// which fontconfig picks by the desktop's language ("IPA Pゴシック" on a desktop in Japanese,
// "IPAPGothic" elsewhere).
std::vector<std::string> FontFamilies();
using FontFamiliesProvider = std::function<std::vector<std::string>()>;
// Whether an installed family answers to the name by any of its names (its names in other
// languages included); a substitute the desktop would pick for an unknown name does not count.
using FontAliasLookup = std::function<bool(const std::string&)>;
// Without an alias lookup only the listed names count.
void SetFontFamiliesProvider(FontFamiliesProvider provider, FontAliasLookup aliases = nullptr);

}  // namespace plat
