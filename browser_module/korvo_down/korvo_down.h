#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/dispatch_table.h"
#include "platform/com/support_error_info.h"
#include "shared/alarm/wave_preview.h"

namespace harvexa::browser {

// The script interface of KorvoDown; its members are the dispatch table in korvo_down_members.cpp.
class IKorvoDown : public com::IDispatch {
public:
    static constexpr com::IID kIid = com::MakeGuid("{4C1B7E2A-93D5-4F0E-8A61-2D7C9B3E5F14}");
    using Base = com::IDispatch;

protected:
    ~IKorvoDown() = default;
};

inline constexpr char kNoHighlightedLinksText[] =
    "No links within highlighted page area that match selected file type filter criteria";
inline constexpr char kNoPageLinksText[] = "No links on this page that match selected file type filter criteria";
inline constexpr char kImportFailedText[] = "Failed to import URLs";
inline constexpr char kRemoveFolderQuestion[] = "Are you sure you want to remove folder:\r\n";
inline constexpr char kUnableToFindText[] = "Unable to find ";
inline constexpr char kWaveFileFilter[] = "Wave Files (*.wav)|*.wav||";
inline constexpr char kListFileFilter[] = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";
inline constexpr std::size_t kFilterLimit = 256;

// The object the browser's pages create by "KDown.KorvoDown": it collects a page's links and
// hands them to a new main program, and gives the pages the settings, folders, sound preview
// and error log they offer. Members run on the caller's thread; those with windows block
// until the user answers.
class KorvoDown final : public com::DispatchObject<KorvoDown, IKorvoDown, com::ISupportErrorInfo> {
public:
    KorvoDown();

    com::HRESULT InterfaceSupportsErrorInfo(const com::IID& iid) override;

    // Link intake.
    void AddURL(const std::string& url);
    void ClearList();
    void SetReferer(const std::string& url) { referer_ = url; }
    void SetBaseURL(const std::string& url) { base_url_ = url; }
    void AddHTMLPlain(const std::string& html);
    com::HRESULT DisplayList();
    com::HRESULT ImportURLs();

    // Folders.
    com::HRESULT CreateSubFolder(const std::string& parent);
    const std::string& SubFolder() const { return sub_folder_; }
    com::HRESULT RemoveFolder(const std::string& folder);
    void SetFolder(const std::string& folder);
    com::HRESULT OpenLastFolder();
    std::string KDownPath() const;

    // Settings.
    std::string Filter() const;
    void PutFilter(const std::string& filter);
    std::string WavePath() const;
    void PutWavePath(const std::string& path);
    std::string BrowseWavePath();

    // Error log.
    const std::string& LogPath() const { return log_path_; }
    void ClearLog();

    // Sound preview.
    void PlayWave(const std::string& path);
    void StopWave() { preview_.Stop(); }
    std::int32_t PlayingWave() const { return preview_.IsPlaying() ? 1 : 0; }

    // The browser and the main program.
    com::HRESULT Navigate(const std::string& url);
    com::HRESULT DisplayAboutBox();
    void TellAFriend();

private:
    com::HRESULT HandOff();
    // True when the main program of the module's folder started with `argument`.
    bool StartMainProgramWith(const char* argument);

    std::vector<std::string> links_;
    std::string referer_;
    std::string base_url_;
    bool highlighted_ = false;
    bool imported_ = false;
    std::string sub_folder_;
    std::string log_path_;
    std::string wave_path_;
    std::string play_path_;
    CWavePreview preview_;
};

}  // namespace harvexa::browser
