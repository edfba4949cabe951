-- Changes to the revenue forecast, the decrees that changed the budget and
-- the movements of the allocations they made, as the monthly files of
-- revenue and budget changes read them.
-- Only primary keys are required: real data is often incomplete.

-- Alterations of the revenue forecast per sheet: a positive VALOR adds to
-- the forecast, a negative one reduces it.
CREATE TABLE RECALP (
  NUMALT                  INTEGER NOT NULL,
  FICHA                   INTEGER,
  VALOR                   NUMERIC(15,2),
  DTLAN                   DATE,
  HISTORICO               VARCHAR(200),
  CONSTRAINT PK_RECALP PRIMARY KEY (NUMALT)
);
CREATE INDEX IX_RECALP_DTLAN ON RECALP (DTLAN);

-- Decrees that changed the budget (DTLAN the decree's date) and the law
-- that authorised them.
CREATE TABLE CADDECRETO (
  DECRETO                 INTEGER NOT NULL,
  DTLAN                   DATE,
  LEI                     VARCHAR(20),
  DTLEI                   DATE,
  HISTORICO               VARCHAR(2000),
  CONSTRAINT PK_CADDECRETO PRIMARY KEY (DECRETO)
);

-- Movements of the allocations made by the decrees: VALOR positive adds
-- to the allocation, negative reduces it; IE tells where the funds came
-- from (1 to 5 budget credits, 6 and above other kinds).
CREATE TABLE DESALD (
  NUMLAN                  INTEGER NOT NULL,
  DECRETO                 INTEGER,
  FICHA                   INTEGER,
  VALOR                   NUMERIC(15,2),
  DTLAN                   DATE,
  IE                      SMALLINT,
  CONSTRAINT PK_DESALD PRIMARY KEY (NUMLAN)
);
CREATE INDEX IX_DESALD_DTLAN ON DESALD (DTLAN);
CREATE INDEX IX_DESALD_DECRETO ON DESALD (DECRETO);

GRANT ALL ON RECALP TO PUBLIC;
GRANT ALL ON CADDECRETO TO PUBLIC;
GRANT ALL ON DESALD TO PUBLIC;
