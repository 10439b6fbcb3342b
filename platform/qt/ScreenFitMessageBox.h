#pragma once
// The message box of the platform service, never taller than the work area of its screen: a text
// that would make it taller (a failure that names hundreds of files) scrolls within the box, so
// that its buttons stay on the screen.

#include <memory>

class QMessageBox;
class QWidget;

namespace plat {

std::unique_ptr<QMessageBox> MakeScreenFitMessageBox(QWidget* parent);

}  // namespace plat
