// Layer duplication: one layer above itself, or a whole folder with its
// members and fresh ids above the folder.

#include "document/MangaEngine.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "foundation/MessageTable.h"

namespace reru {

namespace {

// "Copy of %0" and the words "Copy of" that mark a name as a copy already.
constexpr int kMsgCopyOf = 4;
constexpr int kMsgCopyOfWords = 5;

// The copy's name formed from the source's. The name goes in after the
// message is looked up, so that a "%1" or "%2" the user typed into it is kept
// as typed instead of being taken for a placeholder.
std::wstring CopyName(const std::wstring& name)
{
    if (name.find(GetMessageText(kMsgCopyOfWords)) != std::wstring::npos)
        return name;
    SetMessageArg(0, L"%0");
    std::wstring text = GetMessageText(kMsgCopyOf);
    SetMessageArg(0, name);
    const size_t at = text.find(L"%0");
    if (at != std::wstring::npos)
        text.replace(at, 2, name);
    return text;
}

// Ids are stored as 32-bit numbers; a shift by an offset wraps like them.
int32_t ShiftId(int32_t id, int64_t offset) { return int32_t(uint32_t(int64_t(id) + offset)); }

} // namespace

CMangaLayer* CMangaEngine::InsertLayerCopy(int index, const CMangaLayer& source)
{
    CMangaLayer* copy = layers_.Insert(index + 1);
    if (copy)
        copy->CopyFrom(source, this);
    return copy;
}

CMangaLayer* CMangaEngine::DuplicateLayer(int& index)
{
    const int current = layers_.ActiveIndex();
    const CMangaLayer* layer = GetCurrentLayer();
    if (!layer)
        return nullptr;
    int first = 0, last = 0;
    if (layer->IsFolder() && GetFolderRange(current, first, last)) {
        DuplicateFolder(current, first);
        return nullptr;
    }
    return DuplicateSingle(index);
}

CMangaLayer* CMangaEngine::DuplicateSingle(int& index)
{
    const CMangaLayer* source = GetCurrentLayer();
    index = layers_.ActiveIndex() + 1;
    CMangaLayer* copy = InsertLayerCopy(index - 1, *source);
    if (!copy)
        return nullptr;
    copy->SetId(GetNextId());
    copy->SetName(CopyName(source->GetName()));
    copy->UpdateHistogram();
    SetCurrentLayer(index);
    return copy;
}

void CMangaEngine::DuplicateFolder(int folderIndex, int first)
{
    const int count = folderIndex - first + 1;
    // A folder copied only in part would leave member copies pointing at a
    // folder id that does not exist, which a later folder could take over:
    // copy the whole range or nothing.
    if (layers_.Count() + count <= kMaxLayers) {
        int64_t low = INT64_MAX;
        for (int i = first; i <= folderIndex; ++i)
            low = std::min<int64_t>(low, GetLayer(i)->GetId());
        const int64_t offset = int64_t(GetMaxId()) + 1 - low;
        for (int k = 0; k < count; ++k) {
            const CMangaLayer* source = GetLayer(first + k);
            CMangaLayer* copy = InsertLayerCopy(folderIndex + k, *source);
            if (!copy)
                break;
            copy->SetId(ShiftId(source->GetId(), offset));
            // The folder's own copy stays where the folder is in the tree.
            if (k < count - 1 && copy->GetParentId() != -1)
                copy->SetParentId(ShiftId(copy->GetParentId(), offset));
        }
    }
    SetCurrentLayer(folderIndex);
}

} // namespace reru
