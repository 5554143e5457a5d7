#pragma once

namespace kt410 {

/// Chooses the progress dialog's texts, and whether it has a Cancel button. Apart from the dialog, so that the
/// download sequences, which have no widgets, can ask for one.
enum class ProgressMode {
    Download = 0,
    CancellableUpload = 1, ///< with Cancel; the image and the dump list use it too, under their own texts
    Upload = 2,
    Zero = 3,
    Span = 4,
    CompleteDownload = 5,    ///< with Cancel
    AutomaticDownload = 6,   ///< with Cancel
    CancellableDownload = 7, ///< with Cancel
    Writing = 8,
};

} // namespace kt410
