// SPDX-License-Identifier: MIT
// The settings the validation document names in its text.
#include "markdown.h"
#include "reference_values.h"
#include "sections.h"

namespace kermacf::validation::section {

void Settings(TemplateValues& v)
{
    v.Set("example_kev", Energy(ExampleKeV));
    v.Set("rqr_angle", Energy(RqrTargetAngleDeg));
    v.Set("enea_angle", Energy(EneaTargetAngleDeg));
    v.Set("ptb_angle", Energy(PtbTargetAngleDeg));
    v.Set("ptb_aluminium", Fixed(PtbAluminiumMm, 1));
    v.Set("ptb_lowest_kv", Energy(PtbMeasuredHvls.front().TubeVoltageKv));
    v.Set("ptb_highest_kv", Energy(PtbMeasuredHvls.back().TubeVoltageKv));
    v.Set("model_agreement_percent", Energy(ModelAgreementPercent));
    v.Set("tg61_lowest_kv", Energy(Tg61LowestKv));
    v.Set("tg61_second_kv", Energy(Tg61LowestKv + Tg61StepKv));
    v.Set("tg61_highest_kv", Energy(Tg61HighestKv));
    v.Set("tg61_least_filter", Energy(Tg61LeastFilterMm));
    v.Set("tg61_most_filter", Energy(Tg61MostFilterMm));
    v.Set("data_uncertainty", Fixed(EnergyAbsorptionUncertaintyPercent, 1));
}

} // namespace kermacf::validation::section
