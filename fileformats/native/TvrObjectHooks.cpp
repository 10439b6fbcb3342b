/*
 * Keeps a single process-wide set of hooks, created on first use, so asking before installation
 * yields null hooks.
 */
#include "fileformats/native/TvrObjectHooks.h"

namespace reru {
namespace {

TTvrObjectHooks& Hooks() {
  static TTvrObjectHooks hooks;
  return hooks;
}

}  // namespace

void InstallTvrObjectHooks(const TTvrObjectHooks& hooks) { Hooks() = hooks; }

const TTvrObjectHooks& TvrObjectHooks() { return Hooks(); }

}  // namespace reru
