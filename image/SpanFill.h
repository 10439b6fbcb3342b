#pragma once

// Span fills: paint a run of one row with a single value or colour.
//
// The raw row fills cover a byte range (tiles being cleared or filled); the
// record fills paint count pixels from a first index under a span-fill
// record; the anti-aliased fills paint between two fractional ends. Null rows
// and counts of 0 or less do nothing. Only the anti-aliased fills clip to the
// row; the others expect a span inside it.

#include <cstdint>

#include "image/FillInfo.h"

namespace reru {

// Bit 0 of the value sets every byte to 0xFF or 0x00.
void FillRow1(uint8_t* row, int bytes, uint8_t value);
void FillRow8(uint8_t* row, int bytes, uint8_t value);
// The value is stored bytes / pixel size times; a trailing partial pixel is
// left alone unless the value is 0.
void FillRow16(uint16_t* row, int bytes, uint16_t value);
void FillRow32(uint32_t* row, int bytes, uint32_t value);
void FillRow64(uint64_t* row, int bytes, uint64_t value);

void FillLine1(const TFillInfo1& f, uint8_t* row, int firstBit, int count);
void FillLine8(const TFillInfo8& f, uint8_t* row, int first, int count);
void FillLine16(const TFillInfo16& f, uint16_t* row, int first, int count);
void FillLine32(const TFillInfo32& f, uint32_t* row, int first, int count);
void FillLine64(const TFillInfo64& f, uint64_t* row, int first, int count);

// Pixels partly covered by the span [x0, x1] get the colour (value) at the
// covered part of the opacity; an end at or beyond the row covers the last
// pixel fully. The record's mode is not read.
void FillSpanAA32(const TFillInfo32& f, uint32_t* row, int width, double x0, double x1);
void FillSpanAA8(const TFillInfo8& f, uint8_t* row, int width, double x0, double x1);
// What FillSpanAA8 writes into a row of zeros, without a row: pixel first
// takes firstValue, last (inside the row) lastValue, those between
// middleValue; when first == last, firstValue alone. False where it writes
// nothing. Lets a caller that only sums such rows add the runs instead.
struct TSpanValues8 {
    int first = 0;
    int last = 0;
    uint8_t firstValue = 0;
    uint8_t middleValue = 0;
    uint8_t lastValue = 0;
};
bool SpanValuesAA8(const TFillInfo8& f, int width, double x0, double x1, TSpanValues8& out);
// Sets bits trunc(x0) .. trunc(x0) + trunc(x1 - x0 + 1) - 1 to the record's
// bit, clipped to the row.
void FillSpanAA1(const TFillInfo1& f, uint8_t* row, int width, double x0, double x1);

} // namespace reru
