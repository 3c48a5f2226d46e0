#include "Language/Localization.h"

namespace Localization {

namespace {

// Texts of features added after the catalogue, in the catalogue's form: key (Simplified
// Chinese), then English, Korean, Japanese, Portuguese and French. Our own translations.
constexpr Entry added[] = {
    {u"登录时打开",
     {u"Open at Login", u"로그인 시 열기", u"ログイン時に開く", u"Abrir ao iniciar sessão",
      u"Ouvrir à l’ouverture de session"}},
};

} // namespace

std::span<const Entry> extensions()
{
    return added;
}

} // namespace Localization
