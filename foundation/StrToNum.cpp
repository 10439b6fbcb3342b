#include "foundation/StrToNum.h"

#include <boost/lexical_cast.hpp>

#include <locale>

namespace reru {

namespace {

// The stream behind lexical_cast follows the global C++ locale; numbers in
// files are always written in the "C" form, so parse them in it too.
class ClassicLocaleScope {
public:
    ClassicLocaleScope() : m_old(std::locale::global(std::locale::classic())) {}
    ~ClassicLocaleScope() { std::locale::global(m_old); }
    ClassicLocaleScope(const ClassicLocaleScope&) = delete;
    ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

private:
    std::locale m_old;
};

template <class T> T Convert(const std::string& text, T def)
{
    if (text.empty()) {
        return def;
    }
    if (std::locale() == std::locale::classic()) {
        return boost::lexical_cast<T>(text);
    }
    ClassicLocaleScope scope;
    return boost::lexical_cast<T>(text);
}

} // namespace

int StrToNumDef(const std::string& text, int def)
{
    return Convert<int>(text, def);
}

double StrToRealDef(const std::string& text, double def)
{
    return Convert<double>(text, def);
}

int StrToNum(const std::string& text)
{
    return Convert<int>(text, 0);
}

double StrToReal(const std::string& text)
{
    return Convert<double>(text, 0.0);
}

} // namespace reru
