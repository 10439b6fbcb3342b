#pragma once
// The document description writes and reads the objects of its layers through hooks, since it
// sits below this folder; these plug the object elements in. Start-up installs them once.

namespace reru {

void InstallObjectFileHooks();

}  // namespace reru
