#include "foundation/ConfigFile.h"

#include "foundation/StrToNum.h"

#include <boost/lexical_cast.hpp>
#include <tinyxml.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <locale>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace reru {

namespace {

// Private UTF-8 helpers until the shared text-encoding functions exist.
// Invalid input never stops the conversion: it becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = 0xFFFD;
    }
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string ToUtf8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t w : text) {
        AppendUtf8(out, static_cast<char32_t>(static_cast<std::uint32_t>(w)));
    }
    return out;
}

std::wstring FromUtf8(const std::string& text)
{
    std::wstring out;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        char32_t min = 0;
        if (b0 < 0x80) {
            c = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1, c = b0 & 0x1F, min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, c = b0 & 0x0F, min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, c = b0 & 0x07, min = 0x10000;
        } else {
            out += L'\xFFFD';
            ++i;
            continue;
        }
        std::size_t j = 1;
        for (; j <= static_cast<std::size_t>(extra); ++j) {
            if (i + j >= n || (static_cast<unsigned char>(text[i + j]) & 0xC0) != 0x80) {
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(text[i + j]) & 0x3F);
        }
        if (j <= static_cast<std::size_t>(extra) || c < min || c > 0x10FFFF ||
            (c >= 0xD800 && c <= 0xDFFF)) {
            out += L'\xFFFD';
            i += j;
            continue;
        }
        out += static_cast<wchar_t>(c);
        i += j;
    }
    return out;
}

// A default-formatted stream in the "C" locale: six significant digits,
// trailing zeros dropped, exponent form for very large or small values.
std::string RealText(double value)
{
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << value;
    return s.str();
}

mode_t NewFileMode()
{
    // The mode a plain fopen would give, without touching the process umask.
    mode_t mask = 022;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            try {
                mask = static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
            } catch (const std::exception&) {
            }
            break;
        }
    }
    return 0666 & ~mask;
}

void WriteValue(TiXmlElement& section, const CConfigValue& v)
{
    const char* type = nullptr;
    std::string text;
    switch (v.type) {
    case ConfigBool:
        type = "bool";
        text = v.boolValue ? "true" : "false";
        break;
    case ConfigStr:
        type = "str";
        text = v.textValue;
        break;
    case ConfigReal:
        type = "real";
        text = RealText(v.realValue);
        break;
    case ConfigNum:
        type = "num";
        text = std::to_string(v.numValue);
        break;
    default:
        // A value without a type has nothing to write and could not be read back.
        return;
    }
    TiXmlElement element(v.key);
    element.SetAttribute("type", type);
    element.SetAttribute("value", text);
    section.InsertEndChild(element);
}

std::string AttributeText(const TiXmlElement& element, const char* name)
{
    const char* text = element.Attribute(name);
    return text ? std::string(text) : std::string();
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

CConfigFile::CConfigFile() : m_rootName("Config") {}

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
    m_sectionNames.push_back(section);
    m_sections.emplace_back();
    return static_cast<int>(m_sectionNames.size()) - 1;
}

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
    CConfigValues& values = m_sections[static_cast<std::size_t>(s)];
    if (FindKey(s, value.key, k)) {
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
    v.SetStr(key, ToUtf8(value));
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
    out = FromUtf8(v->textValue);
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
        AddSection(section);
        for (const TiXmlElement* e = sectionElement->FirstChildElement(); e; e = e->NextSiblingElement()) {
            const std::string type = AttributeText(*e, "type");
            const std::string text = AttributeText(*e, "value");
            CConfigValue v;
            try {
                if (type == "bool") {
                    v.SetBool(e->ValueStr(), text == "true");
                } else if (type == "str") {
                    v.SetStr(e->ValueStr(), text);
                } else if (type == "real") {
                    v.SetReal(e->ValueStr(), StrToReal(text));
                } else if (type == "num") {
                    v.SetNum(e->ValueStr(), StrToNum(text));
                } else {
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
        root.InsertEndChild(section);
    }
    doc.InsertEndChild(root);
    return SaveXmlDocument(doc, path);
}

bool LoadXmlDocument(TiXmlDocument& doc, const std::wstring& path)
{
    const std::string name = ToUtf8(path);
    struct stat st {};
    if (name.empty() || ::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    std::FILE* fp = std::fopen(name.c_str(), "rb");
    if (!fp) {
        return false;
    }
    doc.LoadFile(fp, TIXML_DEFAULT_ENCODING);
    std::fclose(fp);
    return true;
}

bool SaveXmlDocument(const TiXmlDocument& doc, const std::wstring& path)
{
    const std::string target = ToUtf8(path);
    if (target.empty()) {
        return false;
    }
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    const mode_t mode =
        (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ? (st.st_mode & 07777) : NewFileMode();
    ::fchmod(fd, mode);
    std::FILE* fp = ::fdopen(fd, "wb");
    if (!fp) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    bool ok = doc.SaveFile(fp);
    ok = std::fflush(fp) == 0 && ok;
    ok = ok && ::fsync(::fileno(fp)) == 0;
    ok = std::fclose(fp) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
    }
    return ok;
}

} // namespace reru
