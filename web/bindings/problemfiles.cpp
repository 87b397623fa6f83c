// Problem files opened and saved by the page, in code page 932 as the window keeps them or in
// UTF-8 as veltrum-cli --encoding utf-8 reads them; the annotations kept apart from the
// problem, as the load command splits them.
#include "jsvalues.h"

#include "files/problemfile.h"
#include "files/problemfilemessages.h"
#include "files/utf8problemfile.h"
#include "text/messages.h"

#include <emscripten/bind.h>

namespace veltrum::web {
namespace {

using emscripten::val;

// The lines as one memo text, each ended by a line feed, as the load command fills a memo.
std::string memoText(LinesView lines) {
    std::string text;
    for (const std::string_view line : lines) {
        text += toUtf8(line);
        text += '\n';
    }
    return text;
}

// "3 行目: UTF-8 として正しくありません (E0 80 AF)", or the character code page 932 lacks.
std::string faultMessage(const Utf8Fault& fault) {
    const std::string line = std::to_string(fault.line) + " 行目: ";
    if (fault.kind == Utf8Fault::Kind::NotUtf8) {
        return line + toUtf8(text::notUtf8) + " (" + hexBytes(fault.bytes) + ")";
    }
    return line + "「" + fault.bytes + "」はコードページ 932 で表せない文字です";
}

// { problem, annotation, error, warning }: the memo texts; error is the message box of a load
// that failed (the lines before it are kept, as the window keeps them), warning that of lines
// that do not decode.
val openProblemFile(val bytes, bool utf8) {
    const std::string file = bytesOf(bytes);
    ProblemFileContent content;
    std::string error;
    if (utf8) {
        Utf8ProblemFile read = parseUtf8ProblemFile(file);
        content = std::move(read.content);
        if (read.fault) {
            error = faultMessage(*read.fault);
        }
    } else {
        content = parseProblemFile(file);
    }
    if (error.empty()) {
        error = toUtf8(problemFileErrorMessage(content));
    }
    std::string warning;
    if (!content.undecodableLines.empty()) {
        std::string numbers;
        for (std::size_t i = 0; i < content.undecodableLines.size() && i < 20; ++i) {
            numbers += (i == 0 ? "" : ", ") + std::to_string(content.undecodableLines[i]);
        }
        if (content.undecodableLines.size() > 20) {
            numbers += ", ...";
        }
        warning = toUtf8(std::string(text::undecodableBytes) + " (" + numbers +
                         std::string(text::lineNumberTail));
    }
    val out = val::object();
    out.set("problem", memoText(content.problemLines));
    out.set("annotation", memoText(content.annotationLines));
    out.set("error", error);
    out.set("warning", warning);
    return out;
}

// "保存できません: 注釈の 3 行目が 126 バイトを超えています"
std::string unsavableLineMessage(const UnsavableLine& line) {
    return toUtf8(std::string(text::cannotSaveHead) +
                  std::string(line.annotation ? text::annotationLineHead : text::problemLineHead) +
                  std::to_string(line.index + 1) +
                  std::string(line.reason == UnsavableLine::Reason::TooLong
                                  ? text::lineTooLongToSaveTail
                                  : text::controlCharacterToSaveTail));
}

// { bytes } of the file the save command writes, or { error } with its message.
val saveProblemFile(const std::string& annotation, const std::string& problem, bool utf8) {
    val out = val::object();
    const MemoLines annotations = memoLines(annotation);
    const MemoLines problems = memoLines(problem);
    for (const MemoLines* memo : {&annotations, &problems}) {
        if (!memo->refusal.empty()) {
            out.set("error", memo->refusal);
            return out;
        }
    }
    if (const auto unsavable = findUnsavableLine(annotations.lines, problems.lines)) {
        out.set("error", unsavableLineMessage(*unsavable));
        return out;
    }
    const std::string text = problemFileText(annotations.lines, problems.lines);
    if (text.size() > maxProblemFileBytes) {
        out.set("error",
                toUtf8(std::string(text::cannotSaveHead) + std::string(text::fileTooLarge) + " (" +
                       std::to_string(maxProblemFileBytes) + std::string(text::bytesLimitTail)));
        return out;
    }
    out.set("bytes", byteArray(utf8 ? toUtf8(text) : text));
    return out;
}

} // namespace

EMSCRIPTEN_BINDINGS(veltrum_problem_files) {
    emscripten::function("openProblemFile", &openProblemFile);
    emscripten::function("saveProblemFile", &saveProblemFile);
}

} // namespace veltrum::web
