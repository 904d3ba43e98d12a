// Operator prompts (window 20) and the stopwatch.
#pragma once

void GET_HPSPACE();
void GET_COMMENT();
void GET_OPERATOR();
void GET_BEARING(double& BEARING);
void GET_CLICKINTERVAL();
void GET_NEW_DEADTIME();
void GET_START_END_RECORD();
void GET_TIMED_UPDATE();
