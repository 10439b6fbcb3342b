#include "foundation/StrToNum.h"

#include <boost/lexical_cast.hpp>

#include <cmath>
#include <locale>
#include <type_traits>
#include <typeinfo>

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

// Only digits, signs, the point and the exponent letter can make up a number of a file. This
// keeps out what the conversion would take besides: "nan", "inf" and "nan(" with any bytes up to
// ")", blanks and control bytes among them.
bool HasOnlyNumberCharacters(const std::string& text)
{
    return text.find_first_not_of("0123456789+-.eE") == std::string::npos;
}

template <class T> T Convert(const std::string& text, T def)
{
    if (text.empty()) {
        return def;
    }
    if (!HasOnlyNumberCharacters(text)) {
        throw boost::bad_lexical_cast(typeid(std::string), typeid(T));
    }
    T value{};
    if (std::locale() == std::locale::classic()) {
        value = boost::lexical_cast<T>(text);
    } else {
        ClassicLocaleScope scope;
        value = boost::lexical_cast<T>(text);
    }
    if constexpr (std::is_floating_point_v<T>) {
        // A file or a setting holds finite numbers only; the caller treats anything else as damage.
        if (!std::isfinite(value)) {
            throw boost::bad_lexical_cast(typeid(std::string), typeid(T));
        }
    }
    return value;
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
