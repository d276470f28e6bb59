#pragma once

// The three constants of the creature speed formula; the enter-game messages replace them.
extern double g_speedFormulaA;
extern double g_speedFormulaB;
extern double g_speedFormulaC;
