// Messages of veltrum-cli's own, in UTF-8 (ErrorOutput::sayUtf8 shows them in the terminal's
// character set). The messages the window shares are the code page 932 texts of text/.
#pragma once

#include <string_view>

namespace veltrum::cli::message {

inline constexpr std::string_view reportIsTheProblem =
    "出力ファイルが入力ファイルと同じです。入力ファイルは書き換えません";

// After a failed or interrupted write that could not be undone without touching another
// writer's work.
inline constexpr std::string_view fileLeftChanged =
    "出力ファイルは元に戻せませんでした。書きかけの内容が残っています";
inline constexpr std::string_view appendKept =
    "ほかの書き込みが後に続いているため、書きかけの追記を取り消さずに残しました";

} // namespace veltrum::cli::message
