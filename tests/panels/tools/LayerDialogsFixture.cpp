/*
 * Queues an action to run once control returns to an event loop.
 */
#include "tests/panels/tools/LayerDialogsFixture.h"

#include <QTimer>

namespace lw {

void AnswerLater(std::function<void()> act) {
  QTimer::singleShot(0, [act = std::move(act)] { act(); });
}

}  // namespace lw
