#pragma once
// Whether an input is text at all, judged from the start a conversion already reads to detect
// its encoding: random bytes or a text forced into the wrong encoding are refused instead of
// turned into pages of 〓 without a word.
//
//   JudgeText("\x01\x02\x03...", {kShiftJis}, true) == FailedOperation::kRefuseControlBytes
//   JudgeText("猫は寝る\n" in Shift-JIS, {kUtf8}, true) == FailedOperation::kRefuseUndecodable
#include <cstddef>
#include <string_view>

#include "input/import.h"
#include "platform/failure.h"

namespace zelvane {

// A judgement needs this many odd units: a few stray bytes in a short note are a damaged text.
inline constexpr std::size_t kLeastEvidence = 8;

// sample: the first kDetectionSample bytes of the input (whole: the input ends there).
// kRefuseControlBytes when more than 1 in 20 of its characters are control characters other
// than tab, line feed, carriage return, form feed and 0x1A (NUL counts); kRefuseUndecodable
// when more than 1 in 4 of its units are bytes invalid in detected's encoding; else kNone.
FailedOperation JudgeText(std::string_view sample, const InputDetection& detected, bool whole);

}  // namespace zelvane
