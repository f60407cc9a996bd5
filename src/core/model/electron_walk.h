// SPDX-License-Identifier: MIT
// The bremsstrahlung continuum of one phase angle: for every bin, the sum over the electron's walk
// through the tungsten target, in 0.5 keV steps from the photon energy up to the instantaneous
// voltage, of the emission of each step times the self-attenuation of its photon on the way out.
#pragma once

#include "data/energy_grid.h"
#include "model/emission_kernel.h"

namespace kermacf {

// The photon's path out of the target, d(T) = ((V^2 - T^2) / (19.3 C)) cot in cm
// (PathOutOfTarget): the Thomson-Whiddington depth (C in keV^2 cm^2/g, 19.3 g/cm^3 the density
// of tungsten) at which an electron that entered at V kV has slowed to T keV, times the
// cotangent of the target angle.
struct TargetPath
{
    double V;   // kV, instantaneous voltage
    double C;   // keV^2 cm^2/g, Thomson-Whiddington constant at V
    double Cot; // cotangent of the target angle

    [[nodiscard]] double At(double T) const;
};

// The last bin a voltage of V kV reaches, floor(2 V), and the last step of its electron walks
// (T = 0.5 t <= V); 0 when not even bin 2 is reached.
[[nodiscard]] int LastBinAt(double V);

// Fills binEmission[i] for i = 2 .. floor(2 V) with the sum over the walk T = E, E + 0.5, ... <= V
// (E = 0.5 i) of the kernel term of (i, t = 2 T) times exp(-muW[i] d(T)). The kernel must reach
// floor(2 V); the bins above are not touched.
void CalculateContinuum(const EmissionKernel& kernel, const BinArray& muW, const TargetPath& path,
                        BinArray& binEmission);

} // namespace kermacf
