/*
 * Start values of the creature speed constants, in force until replaced.
 */
#include "net/SpeedFormula.h"

double g_speedFormulaA = 857.36;
double g_speedFormulaB = 261.29;
double g_speedFormulaC = -4795.01;
