/*
 * Numbers the progress window's controls; each id must stay distinct for a lookup by id to find
 * one control.
 */
#pragma once

namespace harvexa::ui {

// Control ids of CDownloadProgressDlg.
inline constexpr int kIdcProgressGroup = 1000;
inline constexpr int kIdcCurrentFileLabel = 1001;
inline constexpr int kIdcCurrentFile = 1002;
inline constexpr int kIdcStatusLabel = 1003;
inline constexpr int kIdcStatus = 1004;
inline constexpr int kIdcProgressBar = 1005;
inline constexpr int kIdcPercentage = 1006;
inline constexpr int kIdcCounter = 1007;
inline constexpr int kIdcBegin = 1008;
inline constexpr int kIdcRemainingGroup = 1009;
inline constexpr int kIdcRemainingList = 1010;
// This value lies outside the run from 1000 to 1013 that the other ids fill without a gap.
inline constexpr int kIdcHide = 2;  // the dialog's cancel button
inline constexpr int kIdcPause = 1011;
inline constexpr int kIdcSkip = 1012;
inline constexpr int kIdcAbort = 1013;

}  // namespace harvexa::ui
