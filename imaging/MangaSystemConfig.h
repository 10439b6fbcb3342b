#pragma once

// The global settings' keys in the settings file. The application's main
// settings call these between their own keys when they load and save
// "config.xml".

namespace reru {

class CConfigFile;
class CMangaSystem;

// The settings section that holds the global settings' keys.
inline constexpr const char* kMangaSystemSection = "MainWindow";

// Reads the global settings' keys from section "MainWindow" of a loaded
// settings store. A key that is missing, or stored with another type, keeps
// the object's value, except where a value is forced first: fit-to-window on,
// grid hidden, smooth drag zoom and no right-button eyedropper.
void LoadMangaSystem(const CConfigFile& config, CMangaSystem& system);
// Writes the same keys into section "MainWindow" of the store: the grid and
// display keys first, then the panel gaps and the zoom and pointer keys.
// Flags are written as bool, integers and colours as num, the centimetre
// pitch as real.
void SaveMangaSystem(CConfigFile& config, const CMangaSystem& system);

} // namespace reru
