/*
 * Gives file names small icon indexes, looking up the theme's icon once per lower-case extension,
 * so "a.ZIP" and "b.zip" share one. Indexes stay valid because icons are only appended.
 */
#include "main_program/ui/common/file_icon_cache.h"

#include <QFileIconProvider>

#include "shared/file_names/lower_case_extension.h"

namespace harvexa::ui {
int CFileIconCache::IconIndexFor(std::string_view file_name)
{
    std::string extension = LowerCaseExtension(file_name);
    const auto known = index_of_extension_.find(extension);
    if (known != index_of_extension_.end()) {
        return known->second;
    }
    const int index = static_cast<int>(icons_.size());
    // The lookup must come before the extension is moved into the map.
    icons_.push_back(LookUp(extension));
    index_of_extension_.emplace(std::move(extension), index);
    return index;
}

QIcon CFileIconCache::Icon(int index) const
{
    if (index < 0 || index >= static_cast<int>(icons_.size())) {
        return {};
    }
    return icons_[static_cast<std::size_t>(index)];
}

QIcon CFileIconCache::LookUp(const std::string& extension) const
{
    static const QIcon kPlainFile = QFileIconProvider().icon(QFileIconProvider::File);
    if (extension.empty()) {
        return kPlainFile;
    }
    // Matching by extension alone needs no real file, so a made-up name will do.
    const QMimeType type =
        mime_types_.mimeTypeForFile(QStringLiteral("file.") + QString::fromStdString(extension),
                                    QMimeDatabase::MatchExtension);
    // Falls back from the type's own icon to its generic one, then to the plain file icon.
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), kPlainFile));
}

}  // namespace harvexa::ui
