#pragma once

namespace platform {

// Face names the settings file and the layouts use ("MS Pゴシック", "ＭＳ Ｐゴシック", …) are drawn with
// the Japanese font installed here.
void installFontSubstitutions();

} // namespace platform
