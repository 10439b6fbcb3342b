/*
 * Turns model text into vertices and faces. The file functions load the whole text after a size
 * check, and the text functions split it into words line by line and fill local lists. Deliver()
 * is the one place that touches the caller's lists, so a failure at any earlier point leaves them
 * unchanged. A line handler that returns false stops the reading and fails the model, while true
 * moves on to the next line, also for content that is skipped.
 */
#include "objects/scene3d/ModelReaders.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "foundation/FileRead.h"
#include "foundation/TextConvert.h"

namespace reru {

namespace {

using Words = std::vector<std::string_view>;

// Calls take(line words) for every line; space, tab and carriage return
// separate words, runs of them count as one, lines without words are
// skipped. Stops early when take returns false.
template <class Take>
bool ForEachLine(const std::string& text, Take take)
{
    Words words;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        // The list is reused for each line and its words point into the text, so a handler must
        // not keep either beyond its call.
        words.clear();
        while (i < n && text[i] != '\n') {
            const char c = text[i];
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
                continue;
            }
            const size_t start = i;
            while (i < n && text[i] != '\n' && text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
                ++i;
            words.emplace_back(text.data() + start, i - start);
        }
        ++i; // the line feed
        if (!words.empty() && !take(words))
            return false;
    }
    return true;
}

// A whole word as a finite real, in the C locale; one leading '+' allowed.
bool ParseReal(std::string_view word, double& value)
{
    // std::from_chars takes a minus sign but no plus sign, so a plus is removed here.
    if (!word.empty() && word.front() == '+')
        word.remove_prefix(1);
    // A second plus sign is refused, as is a plus sign alone.
    if (word.empty() || word.front() == '+')
        return false;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The end test refuses words such as "1.5x". The last test refuses "inf" and "nan", which
    // std::from_chars accepts as numbers.
    return error == std::errc() && end == word.data() + word.size() && std::isfinite(value);
}

enum class IntResult { kOk, kTooLarge, kBad };

// A whole word of decimal digits with an optional sign; a number beyond the
// 64-bit range is a number still, only too large.
IntResult ParseInt(std::string_view word, int64_t& value)
{
    if (!word.empty() && word.front() == '+')
        word.remove_prefix(1);
    if (word.empty() || word.front() == '+')
        return IntResult::kBad;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Tested before the range error: std::from_chars reads on to the last digit of a number that
    // is too large, so twenty nines are kTooLarge but twenty nines and a letter are kBad.
    if (end != word.data() + word.size())
        return IntResult::kBad;
    if (error == std::errc::result_out_of_range)
        return IntResult::kTooLarge;
    return error == std::errc() ? IntResult::kOk : IntResult::kBad;
}

void Report(bool* tooLarge, bool value)
{
    if (tooLarge)
        *tooLarge = value;
}

// Hands the lists read to the caller, or leaves the caller's as they were.
bool Deliver(bool ok, CVertices3D& read, CMesh3D& readFaces, CVertices3D& vertices, CMesh3D& faces,
             bool* tooLarge)
{
    // A model without vertices or faces counts as damaged, so the flag is not raised here.
    if (!ok || read.Count() == 0 || readFaces.Count() == 0)
        return false;
    // Subtracting from the limit cannot overflow, as adding two counts could. The readers stop at
    // the limits themselves, so the right-hand sides are never negative.
    if (vertices.Count() > kMaxModelVertices - read.Count() || faces.Count() > kMaxModelFaces - readFaces.Count()) {
        Report(tooLarge, true);
        return false;
    }
    // Must be taken before the vertices are appended. With 8 vertices already in the caller's
    // list, index 0 of the new faces becomes 8.
    const int offset = vertices.Count();
    vertices.Append(std::move(read));
    faces.Append(std::move(readFaces), offset);
    return true;
}

bool ReadWholeFile(const std::wstring& path, std::string& text, bool* tooLarge)
{
    // Cleared first, so that a missing or unreadable file is not reported as too large.
    Report(tooLarge, false);
    std::error_code error;
    const auto size = std::filesystem::file_size(std::filesystem::path(WideToUtf8(path)), error);
    if (error)
        return false;
    // Checked before loading, so an oversized file never takes up memory.
    if (size > kMaxModelText) {
        Report(tooLarge, true);
        return false;
    }
    CFileRead file;
    if (!file.Read(path) || !file.m_buffer || file.m_size <= 0)
        return false;
    text.assign(reinterpret_cast<const char*>(file.m_buffer), size_t(file.m_size));
    return true;
}


// Lines that start with the word "v", at most kMaxModelVertices + 1, so that
// the vertex list grows once.
int CountVertexLines(const std::string& text)
{
    int n = 0;
    size_t at = 0;
    // Stopping just past the limit bounds the memory reserved, however many such lines the text
    // has.
    while (at + 1 < text.size() && n <= kMaxModelVertices) {
        // Looks at the first character of a line only, so an indented vertex line is not counted.
        // The result is just a size to reserve, and the list still grows if it is too low.
        if (text[at] == 'v' && (text[at + 1] == ' ' || text[at + 1] == '\t'))
            ++n;
        const size_t next = text.find('\n', at);
        if (next == std::string::npos)
            break;
        at = next + 1;
    }
    return n;
}

} // namespace

bool ReadObjText(const std::string& text, CVertices3D& vertices, CMesh3D& faces, bool* tooLarge)
{
    // Sets the flag either way, because this function can also be called directly with text that
    // had no file check.
    Report(tooLarge, text.size() > kMaxModelText);
    if (text.size() > kMaxModelText)
        return false;
    CVertices3D read;
    read.Reserve(CountVertexLines(text));
    CMesh3D readFaces;
    const bool ok = ForEachLine(text, [&](const Words& words) {
        if (words[0] == "v") {
            // Further words (a weight, colours) are ignored; fewer than three
            // numbers is a damaged line.
            double c[3];
            if (words.size() < 4)
                return false;
            for (int k = 0; k < 3; ++k) {
                if (!ParseReal(words[size_t(k) + 1], c[k]))
                    return false;
            }
            if (read.Count() >= kMaxModelVertices) {
                Report(tooLarge, true);
                return false;
            }
            read.Add({c[0], c[1], c[2]});
            return true;
        }
        // Normals, groups, comments and faces with other corner counts end here without failing
        // the file.
        if (words[0] != "f" || (words.size() != 4 && words.size() != 5))
            return true;
        const int corners = int(words.size()) - 1;
        int32_t index[4] = {0, 0, 0, 0};
        // A corner out of range does not end the loop, so a later corner that is no number still
        // fails the file.
        bool inRange = true;
        for (int k = 0; k < corners; ++k) {
            std::string_view word = words[size_t(k) + 1];
            // Keeps the part before the first slash: "7/2/5" gives "7", and a word without a slash
            // stays whole.
            word = word.substr(0, word.find('/'));
            int64_t value = 0;
            // A word with nothing before the slash, such as "/2", is treated like a number out of
            // range: the face is skipped and reading goes on.
            switch (word.empty() ? IntResult::kTooLarge : ParseInt(word, value)) {
            case IntResult::kBad:
                return false;
            case IntResult::kTooLarge:
                inRange = false;
                break;
            case IntResult::kOk:
                // Only vertices defined above the face; relative (negative)
                // indices are not supported.
                if (value < 1 || value > read.Count())
                    inRange = false;
                else
                    index[k] = int32_t(value - 1);
                break;
            }
        }
        if (!inRange)
            return true;
        if (readFaces.Count() >= kMaxModelFaces) {
            Report(tooLarge, true);
            return false;
        }
        if (corners == 3)
            readFaces.AddTriangle(index[0], index[1], index[2]);
        else
            readFaces.AddQuad(index[0], index[1], index[2], index[3]);
        return true;
    });
    return Deliver(ok, read, readFaces, vertices, faces, tooLarge);
}

bool ReadMqoText(const std::string& text, CVertices3D& vertices, CMesh3D& faces, bool* tooLarge)
{
    Report(tooLarge, text.size() > kMaxModelText);
    if (text.size() > kMaxModelText)
        return false;
    CVertices3D read;
    CMesh3D readFaces;
    // These flags say which chunk the current line belongs to. They are set at the end of the
    // handler, after the data branches, so a chunk's opening line is not read as data.
    bool inVertex = false;
    bool inFace = false;
    // Index in the merged list of the current object's first vertex. If the first object has 8
    // vertices, index 0 in the second object's faces means vertex 8.
    int base = 0;
    const bool ok = ForEachLine(text, [&](const Words& words) {
        // An opening line such as "vertex 8 {" has three words too, but inVertex is still false
        // when it passes here.
        if (inVertex && words.size() == 3) {
            double c[3];
            for (int k = 0; k < 3; ++k) {
                if (!ParseReal(words[size_t(k)], c[k]))
                    return false;
            }
            if (read.Count() >= kMaxModelVertices) {
                Report(tooLarge, true);
                return false;
            }
            read.Add({c[0], c[1], c[2]});
        } else if (inFace && words.size() > 3) {
            int64_t k = 0;
            if (ParseInt(words[0], k) != IntResult::kOk)
                return false;
            // Faces with another number of corners are skipped without failing the file.
            if (k == 3 || k == 4) {
                // "k V(i0 i1 ... ik-1)" and attributes after it.
                if (words.size() < size_t(k) + 1)
                    return false;
                int32_t index[4] = {0, 0, 0, 0};
                // In "4 V(0 1 2 3)" the corner words are "V(0", "1", "2" and "3)". The first loses
                // its opening and the last its bracket, and what is left must be a plain number.
                for (int j = 0; j < k; ++j) {
                    std::string_view word = words[size_t(j) + 1];
                    if (j == 0) {
                        if (word.substr(0, 2) != "V(")
                            return false;
                        word.remove_prefix(2);
                    }
                    if (j == k - 1) {
                        if (word.empty() || word.back() != ')')
                            return false;
                        word.remove_suffix(1);
                    }
                    int64_t value = 0;
                    // Demanding a digit in front refuses signs, so the value cannot be negative
                    // and only its upper end needs a test.
                    if (word.empty() || word.front() < '0' || word.front() > '9' ||
                        ParseInt(word, value) != IntResult::kOk)
                        return false;
                    // Compared before the base is added: an index near the end of the 64-bit
                    // range would overflow the sum.
                    if (value >= int64_t(read.Count()) - base)
                        return false;
                    // The sum is below read.Count(), so it fits 32 bits. With base 8 and 12
                    // vertices read, index 3 gives 11 and index 4 was refused above.
                    index[j] = int32_t(value + base);
                }
                if (readFaces.Count() >= kMaxModelFaces) {
                    Report(tooLarge, true);
                    return false;
                }
                if (k == 3)
                    readFaces.AddTriangle(index[0], index[1], index[2]);
                else
                    readFaces.AddQuad(index[0], index[1], index[2], index[3]);
            }
        }
        if (words[0] == "vertex") {
            inVertex = true;
        } else if (words[0] == "face") {
            inFace = true;
        } else if (words[0] == "}") {
            // Moves on only when a face chunk closes. Doing it at the end of the vertex chunk
            // would make the object's faces point past their own vertices.
            if (inFace)
                base = read.Count();
            inVertex = false;
            inFace = false;
        }
        return true;
    });
    // Done while the new faces are still apart, so faces already in the caller's list keep their
    // winding.
    readFaces.FlipFaces();
    return Deliver(ok, read, readFaces, vertices, faces, tooLarge);
}

bool ReadObjFile(const std::wstring& path, CVertices3D& vertices, CMesh3D& faces, bool* tooLarge)
{
    // The parser runs only after the whole file was read, and then sets the flag anew.
    std::string text;
    return ReadWholeFile(path, text, tooLarge) && ReadObjText(text, vertices, faces, tooLarge);
}

bool ReadMqoFile(const std::wstring& path, CVertices3D& vertices, CMesh3D& faces, bool* tooLarge)
{
    std::string text;
    return ReadWholeFile(path, text, tooLarge) && ReadMqoText(text, vertices, faces, tooLarge);
}

} // namespace reru
