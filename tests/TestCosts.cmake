# The tests that take longest, each with its rough time in seconds as its COST,
# so that a parallel ctest starts them first; the rest keep their order. ctest
# reads this after the discovered tests (TEST_INCLUDE_FILES) and replaces these
# figures with its own timings once a tree has run its tests
# (Testing/Temporary/CTestCostData.txt). A name that no longer exists is ignored.
set(touchtest_test_costs
  WipeRun.SixtySecondsWithNoNewCellFailTheStepNamingTheCellsLeft 75
  Hostile.AMillionMovesLeaveMemoryFlat 60
  Pattern.EveryPixelOverManySizes 15
  Memcheck.AWholeRunHasNoErrorsAndNoDefiniteLeaks 10
  PressAndHold.AMovingOrLiftedTouchOpensNothing 6
  CheckByTouch.FourFingersThreeTimesFailTheContactsStep 6
  CheckByTouch.FiveFingersDownTogetherPassTheContactsStep 5
  CheckByTouch.TwoFingersThatMergeAt9mmGiveThatSeparationAndDrawnApartPass 5
  CheckByTouch.TwoFingersThatMerge15mmApartFailTheSeparationStep 5
  CheckRun.ALineTracedThreeMillimetresOffFailsNamingThatLine 5
  CheckRun.AWholeCheckAlongTheLinesAndCrossingsPasses 5
  CheckRun.OnAScreenOfUnknownSizeItJudgesAt96PixelsPerInchAndSaysSo 5
  PackageRoot.LintianReportsNoErrorsOrWarnings 3
  Hostile.AHugeScreenIsPaintedWhole 3)
while(touchtest_test_costs)
  list(POP_FRONT touchtest_test_costs name cost)
  set_tests_properties(${name} PROPERTIES COST ${cost})
endwhile()
