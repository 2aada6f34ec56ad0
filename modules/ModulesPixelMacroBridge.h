// Connects Volume and Image2D to the image pixel macro: installs the bridge of the
// memory layer (memory/ImagePixelMacroBridge.h) once. Every macro constructor calls it,
// so the bridge is in place before any macro can reach a volume or an image.
#ifndef ZORVA_MODULES_MODULESPIXELMACROBRIDGE_H
#define ZORVA_MODULES_MODULESPIXELMACROBRIDGE_H

namespace ZORVA {

/// Installs the image modules' bridge the first time it is called; later calls do
/// nothing (a bridge installed by the caller afterwards stays in place).
void InstallImagePixelMacroBridge();

} // namespace ZORVA

#endif
