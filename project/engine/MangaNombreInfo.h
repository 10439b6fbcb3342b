#pragma once
// The page-number settings of a whole comic project. Each field is stored under its own name in
// the project file.

#include <string>

namespace reru {

class CMangaNombreInfo {
public:
    CMangaNombreInfo() { Reset(); }
    void Reset()
    {
        nombrePos = 0;
        nombreAdjustX = 0;
        nombreAdjustY = 0;
        nombreSize = 14.0;
        nombreFont.clear();
        nombreEdgePixel = 2;
        nombreEdgeEnabled = false;
    }

    int nombrePos;         // 0 centre, 1 outside, 2 inside, 3 hidden
    int nombreAdjustX;     // millimetres towards the binding
    int nombreAdjustY;     // millimetres upwards
    double nombreSize;     // points
    std::wstring nombreFont; // empty: the first face of the application's font list
    int nombreEdgePixel;   // width of the white outline
    bool nombreEdgeEnabled;
};

} // namespace reru
