/*
 * Maps each page's begin call onto a single job of the wrapped printer, with open_ telling whether
 * a job still has to be ended.
 */
#include "foundation/OneJobPrinter.h"

namespace reru {

bool COneJobPrinter::BeginDoc(const std::wstring&) {
  if (open_ && target_.NewPage()) return true;
  if (open_) {
    open_ = false;
    if (!target_.EndDoc()) return false;
  }
  open_ = target_.BeginDoc(title_);
  return open_;
}

bool COneJobPrinter::Finish() {
  if (!open_) return true;
  // Cleared before the call, so a failed end is not tried again by the destructor.
  open_ = false;
  return target_.EndDoc();
}

bool COneJobPrinter::Abandon() {
  if (!open_ || !target_.AbandonDoc()) return false;
  open_ = false;
  return true;
}

}  // namespace reru
