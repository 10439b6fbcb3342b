#pragma once
// The document side makes each window's canvas view and input handler, and the manager its tool
// and colour state, through factories; the application installs the real ones here, once, before
// the first document window exists.

void InstallDocumentFactories();
