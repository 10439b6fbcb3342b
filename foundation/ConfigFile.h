#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TiXmlDocument;

namespace reru {

enum ConfigType : std::int32_t {
    ConfigNone = 0,
    ConfigBool = 1,
    ConfigStr = 2,
    ConfigReal = 3,
    ConfigNum = 4,
};

// One typed value of a settings section. A setter fills the key, the type
// and the one matching field; the other fields keep what they held.
struct CConfigValue {
    std::string key;
    std::int32_t type = ConfigNone;
    bool boolValue = false;
    std::string textValue;  // UTF-8
    double realValue = 0.0;
    std::int32_t numValue = 0;

    void SetBool(const std::string& k, bool v);
    void SetStr(const std::string& k, const std::string& utf8);
    void SetReal(const std::string& k, double v);
    void SetNum(const std::string& k, std::int32_t v);
};

// One section: values in the order their keys were first added.
using CConfigValues = std::vector<CConfigValue>;
using CConfigValuesList = std::vector<CConfigValues>;

// Named sections of typed values, kept in an XML file. Nothing is ever
// removed; sections and keys keep the order of their first addition.
class CConfigFile {
public:
    CConfigFile();

    void SetBool(const std::string& section, const std::string& key, bool value);
    void SetNum(const std::string& section, const std::string& key, std::int32_t value);
    void SetReal(const std::string& section, const std::string& key, double value);
    void SetStr(const std::string& section, const std::string& key, const std::wstring& value);

    // True and the output set only when the key exists with exactly that type.
    bool GetBool(const std::string& section, const std::string& key, bool& out) const;
    bool GetNum(const std::string& section, const std::string& key, std::int32_t& out) const;
    bool GetReal(const std::string& section, const std::string& key, double& out) const;
    bool GetStr(const std::string& section, const std::string& key, std::wstring& out) const;

    // Merges the file into the store. A missing file or a file without the
    // root element changes nothing and gives true. False when an entry was
    // skipped: an unknown type, or a number that is not a number in full.
    bool Load(const std::wstring& path);
    // Writes the whole store, texts as valid UTF-8; the old file is replaced
    // only after the new one has been written completely. False when it could
    // not be written.
    bool Save(const std::wstring& path) const;

    bool FindSection(const std::string& section, int& index) const;
    bool FindKey(int sectionIndex, const std::string& key, int& index) const;
    int AddSection(const std::string& section);
    const CConfigValue* GetValue(const std::string& section, const std::string& key) const;
    // True when the key was appended, false when it replaced a stored value.
    bool SetValue(const std::string& section, const CConfigValue& value);

    const std::string& RootName() const { return m_rootName; }
    const std::vector<std::string>& SectionNames() const { return m_sectionNames; }
    const CConfigValuesList& Sections() const { return m_sections; }

private:
    std::string m_rootName;
    std::vector<std::string> m_sectionNames;
    CConfigValuesList m_sections;
};

// Reads an XML file into the document (encoding left to detection). Bytes
// that are not UTF-8 are read as U+FFFD, so damage in one text cannot take
// the markup after it. Elements nested deeper than kMaxXmlDepth are not read:
// the document keeps what came before the first of them and has an error, as
// when the file is cut short there (ParseXmlText). False when the file cannot
// be opened; the parse result itself is not judged, so a document cut short
// keeps what was read before the damage.
bool LoadXmlDocument(TiXmlDocument& doc, const std::wstring& path);
// Writes the document to a temporary file beside the target, flushes it
// and renames it over the target. False, with the old file untouched, when
// any step fails.
bool SaveXmlDocument(const TiXmlDocument& doc, const std::wstring& path);

} // namespace reru
