#pragma once
// The text service over the installed fonts: Qt matches families to font files and lists them,
// HarfBuzz reads metrics, advances, vertical alternates and outlines, and QPainter fills the
// outlines into the caller's pixels. Needs the Qt GUI application object; called by
// InstallQtServices.

namespace plat {

void InstallQtTextService();

}  // namespace plat
