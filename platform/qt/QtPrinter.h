#pragma once
// The default printer's page geometry behind plat::CurrentPrinterCaps.

namespace plat {

void InstallQtPrinter();

}  // namespace plat
