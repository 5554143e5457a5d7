#pragma once

#include "foundation/gas.h"
#include "foundation/instrument.h"
#include "foundation/password.h"

#include <QColor>

#include <array>
#include <optional>

namespace kt410 {

inline constexpr char kSettingsFileName[] = "KT410.ini";

struct FontSetting {
    QString Name = "Arial";
    float Size = 9;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
};

struct WindowSetting {
    enum State { Normal, Minimized, Maximized };

    int state = Normal;
    int width = 0; ///< in twips; 0 until the window has been closed once
    int height = 0;
};

/// What is kept in the settings file between runs; docs/settings.md lists the keys.
struct Settings {
    /// The defaults of a new installation, in the user's language.
    explicit Settings(const QString& programFolder = {});

    int gExecuteCount = 0; ///< the number of orderly exits so far
    QString gDataLocation;
    WindowSetting windowSize;
    FontSetting gFont;
    PasswordHash gUserPassword;

    QString gCommSettings = "921600,n,8,1";
    int gCommPort = 0; ///< only kept: the adapter search picks the port
    int gRetry = 3;
    int gTimeout = 3; ///< in seconds
    bool gSerialLogOn = false;

    bool gAutoLoadMode = false;
    bool gAutoDataRemoval = false;
    bool gAutoTerminate = false;
    QString gFactoryRecordSuffix;

    /// Whether the log tree groups by serial number, station ID and user ID.
    std::array<bool, 3> dataSelect = {true, false, false};
    bool gCompletelyView = true;
    bool gCompletelyRead = false;
    int gTrendSearchStart = -30; ///< seconds from an event's time
    int gTrendSearchEnd = 45;
    std::array<QColor, kGasChannels> gTraceColors = {QColor(0, 255, 0)};
    /// On paper: the width of the traces, of the scales, and a spare.
    std::array<float, 3> gPrtWidth = {1, 1, 1};
    /// The due-soon threshold in days. Only a file that has the key keeps it; without it the threshold is 0.
    std::optional<int> gLimitDays;

    clsInstrument gDefaultInstrument;
    GasTable gGasTable;
    std::array<bool, 2> gGasLocked = {};
    std::array<float, kGasChannels> gFactoryAutoCal = {50};
    std::array<float, kGasChannels> gCalibRange = {50};
    int gCalSpanOffWait = 45;
    int gCalSpanOnWait = 90;
    int gCalUnitOnWait = 45;
};

/// Takes every good line of a settings text. A bad line changes nothing, and the lines after it still count.
void applySettingsText(Settings& settings, const QString& text);

/// Reads the settings file of the program folder, if there is one. Throws Failure when it is there but cannot be read.
void LoadSettings(Settings& settings, const QString& programFolder);

/// Replaces the settings file atomically, counting this run. Throws Failure.
void SaveSettings(const Settings& settings, const QString& programFolder);

} // namespace kt410
