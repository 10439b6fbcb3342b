#include "platform/OperationPump.h"

#include <utility>

namespace plat {
namespace {

// Only the UI thread pumps events and opens dialogs.
thread_local int t_pumps = 0;

RefusalNotice& Notice() {
  static RefusalNotice notice;
  return notice;
}

}  // namespace

COperationPump::COperationPump() { ++t_pumps; }

COperationPump::~COperationPump() { --t_pumps; }

bool InOperationPump() { return t_pumps > 0; }

bool RefusedWhileOperationRuns() { return RefusedWhile(InOperationPump()); }

bool RefusedWhile(bool commandRuns) {
  if (!commandRuns) return false;
  // The notice may itself repaint; it must not be asked again from there.
  if (const RefusalNotice& notice = Notice()) notice();
  return true;
}

RefusalNotice InstallRefusalNotice(RefusalNotice notice) { return std::exchange(Notice(), std::move(notice)); }

}  // namespace plat
