#pragma once

#include "brush/Stroke.h"

namespace reru {

class CBrushInfo;

// A stroke together with the brush it is drawn with (not owned; null until set).
class CBrushStroke : public CStroke {
public:
    CBrushStroke() = default;

    void SetBrushInfo(CBrushInfo* info) { brushInfo_ = info; }
    CBrushInfo* GetBrushInfo() const { return brushInfo_; }

private:
    CBrushInfo* brushInfo_ = nullptr;
};

} // namespace reru
