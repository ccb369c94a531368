#pragma once
// Registers the hydrology windows of zebmain (frequency functions with their analytical,
// graphical, statistics, plot, table and inflow-outflow windows) with the tags their code uses.
void registerHydrologyWindows();
