/*
 * Fills a table of callbacks for vectors, materials and comic templates and installs it in one
 * call. The lambdas capture nothing and only adapt argument lists. The write hooks receive the
 * pack by reference and pass its address, so the writers behind them get a pack every time, while
 * the read hooks hand on a pointer that may be null.
 */
#include "fileformats/objects/ObjectFileHooks.h"

#include "fileformats/native/TvrObjectHooks.h"
#include "fileformats/objects/MaterialXml.h"
#include "fileformats/objects/VectorXml.h"

namespace reru {

void InstallObjectFileHooks() {
  TTvrObjectHooks hooks;
  // Documents pass 1 as the writer's flag.
  hooks.writeVectors = [](CMangaLayer& layer, TiXmlElement* element, CPackerEncode& pack,
                          const std::string& prefix) { return WriteVectorXml(layer, element, 1, &pack, prefix); };
  hooks.readVectors = [](CMangaLayer& layer, const TiXmlElement* element, CPackerDecode* pack,
                         const std::string& prefix, const CFontList* fonts) {
    ReadVectorXml(layer, element, pack, prefix, fonts, nullptr);
  };
  hooks.writeMaterials = [](CMangaLayer& layer, TiXmlElement* element, CPackerEncode& pack,
                            const std::string& prefix) { return WriteMaterialXml(layer, element, &pack, prefix); };
  // With a null pack, ReadMaterialXml still adds the pictures, but without pixels.
  hooks.readMaterials = [](CMangaLayer& layer, const TiXmlElement* element, CPackerDecode* pack,
                           const std::string& prefix) { ReadMaterialXml(layer, element, pack, prefix); };
  hooks.readComicTemplate = ReadComicTemplateXml;
  InstallTvrObjectHooks(hooks);
}

}  // namespace reru
