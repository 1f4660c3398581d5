/*
 * Turns a frame phase into its enumerator's name as text, viewing string literals so the result
 * never dangles, with "?" for a value outside the enumeration.
 */
#include "engine/core/Service.h"

namespace engine::core {

std::string_view PhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input:
            return "Input";
        case FramePhase::FixedSimulation:
            return "FixedSimulation";
        case FramePhase::GameCode:
            return "GameCode";
        case FramePhase::TweensAndParticles:
            return "TweensAndParticles";
        case FramePhase::Ui:
            return "Ui";
        case FramePhase::DrawPreparation:
            return "DrawPreparation";
        case FramePhase::Draw:
            return "Draw";
    }
    return "?";
}

}  // namespace engine::core
