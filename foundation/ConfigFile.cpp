/*
 * Keeps typed settings in two parallel vectors, section names and their value lists, and moves
 * them to and from an XML tree of root, section and value elements. The typed setters and Load all
 * end in SetValue, which creates the section on demand and then replaces or appends the key; the
 * typed getters go through GetValue and check the stored type. Load merges into what is already
 * held, so defaults set before it survive for keys the file lacks. The two XML functions at the
 * end do the file access and work on any document, not just a settings store.
 */
#include "foundation/ConfigFile.h"

#include "foundation/NumberText.h"
#include "foundation/SafeReplace.h"
#include "foundation/StrToNum.h"
#include "foundation/TextConvert.h"
#include "foundation/WriteFilter.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlParse.h"

#include <boost/lexical_cast.hpp>
#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace reru {

namespace {

// Bytes that are not UTF-8 become U+FFFD, so that every text the store holds or writes is valid.
std::string ValidUtf8(const std::string& bytes)
{
    return WideToUtf8(Utf8ToWide(bytes));
}

// Adds the value as an element named after its key: key Size holding the num 5 becomes an element
// Size with type num and value 5. Keys must therefore be valid XML names to be read back, and the
// type words here must match the ones Load compares.
void WriteValue(TiXmlElement& section, const CConfigValue& v)
{
    const char* type = nullptr;
    std::string text;
    switch (v.type) {
    case ConfigBool:
        type = "bool";
        text = BoolToStr(v.boolValue);
        break;
    case ConfigStr:
        type = "str";
        text = ValidUtf8(v.textValue);
        break;
    case ConfigReal:
        type = "real";
        text = RealToStr(v.realValue);
        break;
    case ConfigNum:
        type = "num";
        text = IntToStr(v.numValue);
        break;
    default:
        // A value without a type has nothing to write and could not be read back.
        return;
    }
    TiXmlElement element(v.key);
    element.SetAttribute("type", type);
    element.SetAttribute("value", text);
    // InsertEndChild stores a copy, so the local element may go out of scope.
    section.InsertEndChild(element);
}

} // namespace

void CConfigValue::SetBool(const std::string& k, bool v)
{
    key = k;
    type = ConfigBool;
    boolValue = v;
}

void CConfigValue::SetStr(const std::string& k, const std::string& utf8)
{
    key = k;
    type = ConfigStr;
    textValue = utf8;
}

void CConfigValue::SetReal(const std::string& k, double v)
{
    key = k;
    type = ConfigReal;
    realValue = v;
}

void CConfigValue::SetNum(const std::string& k, std::int32_t v)
{
    key = k;
    type = ConfigNum;
    numValue = v;
}

// Load looks for this root name and Save writes it, so the two must agree for a saved file to be
// found again.
CConfigFile::CConfigFile() : m_rootName("Config") {}

// Linear, case-sensitive search; index is left alone on a miss.
bool CConfigFile::FindSection(const std::string& section, int& index) const
{
    for (std::size_t i = 0; i < m_sectionNames.size(); ++i) {
        if (m_sectionNames[i] == section) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool CConfigFile::FindKey(int sectionIndex, const std::string& key, int& index) const
{
    // The method is public, so the index may not come from FindSection; one out of range counts as
    // a missing key instead of reading past m_sections.
    if (sectionIndex < 0 || static_cast<std::size_t>(sectionIndex) >= m_sections.size()) {
        return false;
    }
    const CConfigValues& values = m_sections[static_cast<std::size_t>(sectionIndex)];
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i].key == key) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

int CConfigFile::AddSection(const std::string& section)
{
    int index = 0;
    if (FindSection(section, index)) {
        return index;
    }
    // Both vectors grow together, because entry i of one belongs to entry i of the other. With two
    // sections present, a new one gets index 2.
    m_sectionNames.push_back(section);
    m_sections.emplace_back();
    return static_cast<int>(m_sectionNames.size()) - 1;
}

// The pointer leads into the section's vector. A later SetValue or AddSection may move or
// overwrite the value, so use it before the next change.
const CConfigValue* CConfigFile::GetValue(const std::string& section, const std::string& key) const
{
    int s = 0;
    int k = 0;
    if (!FindSection(section, s) || !FindKey(s, key, k)) {
        return nullptr;
    }
    return &m_sections[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)];
}

bool CConfigFile::SetValue(const std::string& section, const CConfigValue& value)
{
    const int s = AddSection(section);
    int k = 0;
    // Taken only after AddSection, which may grow m_sections and move its elements.
    CConfigValues& values = m_sections[static_cast<std::size_t>(s)];
    if (FindKey(s, value.key, k)) {
        // The whole value is replaced, type included, at its old position: a num key set again as
        // str stays in place but is no longer found by GetNum.
        values[static_cast<std::size_t>(k)] = value;
        return false;
    }
    values.push_back(value);
    return true;
}

void CConfigFile::SetBool(const std::string& section, const std::string& key, bool value)
{
    CConfigValue v;
    v.SetBool(key, value);
    SetValue(section, v);
}

void CConfigFile::SetNum(const std::string& section, const std::string& key, std::int32_t value)
{
    CConfigValue v;
    v.SetNum(key, value);
    SetValue(section, v);
}

void CConfigFile::SetReal(const std::string& section, const std::string& key, double value)
{
    CConfigValue v;
    v.SetReal(key, value);
    SetValue(section, v);
}

void CConfigFile::SetStr(const std::string& section, const std::string& key, const std::wstring& value)
{
    CConfigValue v;
    v.SetStr(key, WideToUtf8(value));
    SetValue(section, v);
}

bool CConfigFile::GetBool(const std::string& section, const std::string& key, bool& out) const
{
    const CConfigValue* v = GetValue(section, key);
    if (!v || v->type != ConfigBool) {
        return false;
    }
    out = v->boolValue;
    return true;
}

bool CConfigFile::GetNum(const std::string& section, const std::string& key, std::int32_t& out) const
{
    const CConfigValue* v = GetValue(section, key);
    if (!v || v->type != ConfigNum) {
        return false;
    }
    out = v->numValue;
    return true;
}

bool CConfigFile::GetReal(const std::string& section, const std::string& key, double& out) const
{
    const CConfigValue* v = GetValue(section, key);
    // Types are not converted: 5 stored through SetNum is not read here as 5.0, and out keeps the
    // caller's value.
    if (!v || v->type != ConfigReal) {
        return false;
    }
    out = v->realValue;
    return true;
}

bool CConfigFile::GetStr(const std::string& section, const std::string& key, std::wstring& out) const
{
    const CConfigValue* v = GetValue(section, key);
    if (!v || v->type != ConfigStr) {
        return false;
    }
    out = Utf8ToWide(v->textValue);
    return true;
}

bool CConfigFile::Load(const std::wstring& path)
{
    TiXmlDocument doc;
    if (!LoadXmlDocument(doc, path)) {
        return true;
    }
    const TiXmlElement* root = doc.FirstChildElement(m_rootName);
    if (!root) {
        return true;
    }
    bool result = true;
    for (const TiXmlElement* sectionElement = root->FirstChildElement(); sectionElement;
         sectionElement = sectionElement->NextSiblingElement()) {
        const std::string section = sectionElement->ValueStr();
        // The section is added even if it has no usable entry. Section elements of the same name
        // merge into one, and for a repeated key the last value wins.
        AddSection(section);
        for (const TiXmlElement* e = sectionElement->FirstChildElement(); e; e = e->NextSiblingElement()) {
            const std::string type = XmlGetAttr(e, "type");
            const std::string text = XmlGetAttr(e, "value");
            CConfigValue v;
            // The text is converted before SetValue is reached, so a number that fails to convert
            // leaves any value already stored under that key as it was.
            try {
                if (type == "bool") {
                    // Any text other than exactly "true" gives false and, unlike a bad number, is
                    // not reported as a skipped entry.
                    v.SetBool(e->ValueStr(), text == "true");
                } else if (type == "str") {
                    // A character reference can stand for bytes that are no UTF-8.
                    v.SetStr(e->ValueStr(), ValidUtf8(text));
                } else if (type == "real") {
                    v.SetReal(e->ValueStr(), StrToReal(text));
                } else if (type == "num") {
                    v.SetNum(e->ValueStr(), StrToNum(text));
                } else {
                    // Only this entry is passed over; the rest of the file is still read.
                    result = false;
                    continue;
                }
            } catch (const boost::bad_lexical_cast&) {
                // A damaged number loses only its own entry; the caller keeps
                // its default for it.
                result = false;
                continue;
            }
            SetValue(section, v);
        }
    }
    return result;
}

bool CConfigFile::Save(const std::wstring& path) const
{
    TiXmlDocument doc;
    doc.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement root(m_rootName);
    for (std::size_t s = 0; s < m_sectionNames.size(); ++s) {
        TiXmlElement section(m_sectionNames[s]);
        for (const CConfigValue& v : m_sections[s]) {
            WriteValue(section, v);
        }
        // The tree is built from the inside out because each insertion copies: a value added to
        // the section after this line would not reach the root. Empty sections are written too, so
        // Load brings them back.
        root.InsertEndChild(section);
    }
    doc.InsertEndChild(root);
    return SaveXmlDocument(doc, path);
}

bool LoadXmlDocument(TiXmlDocument& doc, const std::wstring& path)
{
    const std::string name = WideToUtf8(path);
    struct stat st {};
    // A zero character would cut the name short for the C calls and could reach a different file.
    // Directories, pipes and devices are turned away before fopen, which could otherwise open a
    // directory or block on a pipe.
    if (name.empty() || name.find('\0') != std::string::npos || ::stat(name.c_str(), &st) != 0 ||
        !S_ISREG(st.st_mode)) {
        return false;
    }
    std::FILE* fp = std::fopen(name.c_str(), "rb");
    if (!fp) {
        return false;
    }
    std::string bytes;
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, fp)) > 0;) {
        bytes.append(buffer, got);
    }
    std::fclose(fp);
    // The parser reads text up to the first zero byte, with every CR LF and lone CR as LF.
    bytes.resize(std::min(bytes.size(), bytes.find('\0')));
    std::string text;
    text.reserve(bytes.size());
    // The bytes a, CR, LF, b, CR, c become a, LF, b, LF, c. Skipping the LF after a CR keeps one
    // line end from turning into two, and the bounds test covers a CR as the last byte.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            text.push_back('\n');
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
        } else {
            text.push_back(bytes[i]);
        }
    }
    // Bytes that are no UTF-8 become U+FFFD (damage costs no more than the text it sits in), and
    // elements nested too deeply for the parser's recursion are left unread like a file cut short.
    ParseXmlText(doc, text, TIXML_DEFAULT_ENCODING);
    return true;
}

bool SaveXmlDocument(const TiXmlDocument& doc, const std::wstring& path)
{
    const std::string target = WideToUtf8(path);
    if (target.empty()) {
        return false;
    }
    // The document is rendered in memory only when a filter is active, since the filter needs the
    // finished bytes. If WriteAllowed refuses them, the target stays as it is and the caller still
    // gets true.
    if (WriteFilterActive()) {
        TiXmlPrinter printer;
        doc.Accept(&printer);
        if (!WriteAllowed(path, printer.CStr(), printer.Size()))
            return true;
    }
    TTempBeside temp = CreateTempBeside(target);
    if (!temp.stream) {
        return false;
    }
    const bool written = doc.SaveFile(temp.stream);
    // Called whether or not the write succeeded; the result is passed along so that a failed write
    // does not replace the target.
    return FinishTempBeside(temp, target, written);
}

} // namespace reru
