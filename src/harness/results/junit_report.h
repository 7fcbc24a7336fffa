// The JUnit XML of a run, in the form that Jenkins and GitLab read:
//
//   <testsuites name="KorvaneS" tests= failures= errors= time=>
//     <testsuite name="<script>" tests= failures= errors= skipped="0" time= timestamp=>
//       <properties>   the exit status and each interval's count and percentiles (ms)
//       <testcase classname="<script>" name="<test>" time=>   one per Test, in test number order
//         <failure message="<first E line>" type="<failing command>">every E line</failure>
//         <error ...>    for a test that did not complete (still running or not started)
//         <system-out>   the test's log lines
//       <testcase name="IntervalLimit ...">   one per latency limit, failed when breached
//       <testcase name="Start-up">            only when a start-up phase failed (an error)
#pragma once

#include <string>

namespace korvane {

struct RunResults;
struct LimitResult;

/// The whole document, with its XML declaration.
std::string JUnitXml(const RunResults& results);

/// "IntervalLimit Name=RoundTrip p99 <= 50 ms": the name of a limit's test case.
std::string LimitCaseName(const LimitResult& limit);

}  // namespace korvane
