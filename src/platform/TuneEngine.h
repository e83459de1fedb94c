#pragma once

#include "platform/TunePlayer.h"

#include <QtPlugin>

namespace platform {

// What the synthesiser plugin gives the tune player's seam: the player, the soundfont it uses and the file
// renderer. The plugin (FluidSynth with its sound libraries) is loaded when the tune is first needed.
class TuneEngine {
public:
    virtual ~TuneEngine() = default;
    virtual TunePlayer& player() = 0;
    virtual QString soundFontPath() = 0;
    virtual bool renderTune(const QString& midiPath, const QString& rawPath, QString* error) = 0;
};

} // namespace platform

#define RERAVI_TUNE_ENGINE_IID "reravi.TuneEngine/1"
Q_DECLARE_INTERFACE(platform::TuneEngine, RERAVI_TUNE_ENGINE_IID)
