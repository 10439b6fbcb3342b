#pragma once
// The toolkit's own texts (the file dialogs' labels, the standard buttons of every question) in
// the interface language, from the translations the system's Qt installs.

#include <string>

namespace plat {

// Loads the toolkit's translation for a locale name such as "ja" or "zh_CN" and drops the one an
// earlier call loaded; "" or an English name leaves the toolkit's own English. The few texts the
// system's files lack (the file dialogs' type of a folder) come from the program itself. False
// when the language's file is missing or unreadable: the toolkit then speaks English and the
// program runs on. Call on the user interface thread after the application object exists.
bool LoadToolkitTranslations(const std::string& locale);

// The folder the translations are read from (the system Qt's translations folder).
std::string ToolkitTranslationsFolder();

}  // namespace plat
