// SPDX-License-Identifier: MIT
#include "oracle_comparison.h"

#include <gtest/gtest.h>

#include "data/energy_grid.h"
#include "factors/display_format.h"
#include "synthetic_table.h"

namespace kermacf::test {

void ExpectMatchesReference(const CalculationState& state, const Status& status,
                            const literal::Result& expected, TubeSpectrumCheck tubeSpectrum)
{
    ASSERT_EQ(status.Code, expected.Refusal) << Describe(status);
    if (expected.Refusal != Limit::None)
        return;

    for (int i = 0; i <= BinCount; ++i) {
        if (tubeSpectrum == TubeSpectrumCheck::Compare) {
            EXPECT_PRED3(RelativelyClose, state.TubeSpectrum[i], expected.TubeSpectrum[i],
                         OracleTolerance)
                << "TubeSpectrum bin " << i;
        }
        EXPECT_PRED3(RelativelyClose, state.KermaWeights[i], expected.KermaWeights[i],
                     OracleTolerance)
            << "KermaWeights bin " << i;
    }
    EXPECT_PRED3(RelativelyClose, state.Hvl, expected.Quality.Hvl, OracleTolerance);
    EXPECT_PRED3(RelativelyClose, state.EffectiveEnergy, expected.Quality.EffectiveEnergy,
                 OracleTolerance);
    // What the windows show must be the same text.
    EXPECT_EQ(FormatFactor(10 * state.Hvl), FormatFactor(10 * expected.Quality.Hvl));
    EXPECT_EQ(FormatEnergy(state.EffectiveEnergy), FormatEnergy(expected.Quality.EffectiveEnergy));

    const MaterialFactors* pairs[][2] = {{&state.SpectrumFactors, &expected.SpectrumFactors},
                                         {&state.ReferenceFactors, &expected.ReferenceFactors}};
    for (const auto& pair : pairs)
        for (const double MaterialFactors::*factor :
             {&MaterialFactors::Water, &MaterialFactors::SoftTissue, &MaterialFactors::Skin}) {
            EXPECT_PRED3(RelativelyClose, pair[0]->*factor, pair[1]->*factor, OracleTolerance);
            EXPECT_EQ(FormatFactor(pair[0]->*factor), FormatFactor(pair[1]->*factor));
        }
}

} // namespace kermacf::test
